// How a device's buffers are announced and sized, through the TX_ calls: the method by name,
// the window and message, the message parameters and the callback, each refused when the
// capabilities do not offer its method; the buffer count and size within their limits.
#include "run_fixture.h"

namespace {

using rt::IniDoc;
using rt::Lines;

void Callback(int, BufferHeader*, int, int) {}

// ADC0 offers methods 2 (POST_MESSAGE) and 3 (CALLBACK); DAC0 only 3; DIN0 none.
class Notify : public rt::RunTest {
  protected:
    void SetUp() override {
        IniDoc caps = rt::BufferedDacCaps();
        caps.Remove("DAC0", "BufferNotificationMethodSel1");
        caps.Remove("DAC0", "BufferNotificationMethodSel2");
        caps.Set("DAC0", "BufferNotificationMethodSel0", "CALLBACK, 3, software");
        Load(caps);
        adc_ = Alloc("ADC0");
        dac_ = Alloc("DAC0");
        din_ = Alloc("DIN0");
        ctr_ = Alloc("CTR0");
    }
    // The notification calls of the next initialisation.
    Lines Sent(int handle) {
        Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(handle), 1); });
        Lines out;
        for (const std::string& l : calls)
            if (l.rfind("_DRV_SetBuffer", 0) == 0 && l.rfind("_DRV_SetBuffers", 0) != 0)
                out.push_back(l);
        return out;
    }
    int adc_ = -1, dac_ = -1, din_ = -1, ctr_ = -1;
};

TEST_F(Notify, MethodByName) {
    char name[80];
    EXPECT_EQ(TX_GetBufferDoneHandler(adc_, name, sizeof name), 1);
    EXPECT_STREQ(name, "post_message"); // the first entry, until one is chosen
    EXPECT_EQ(TX_SetBufferDoneHandler(adc_, "Callback"), 1);
    EXPECT_EQ(TX_GetBufferDoneHandler(adc_, name, sizeof name), 1);
    EXPECT_STREQ(name, "callback");
    EXPECT_EQ(TX_GetBufferDoneHandler(adc_, name, 4), TXE_NAME_TOO_LONG);
    EXPECT_STREQ(name, "cal");
    EXPECT_EQ(TX_SetBufferDoneHandler(adc_, "POST_MESSAGE_PARAMS"), TXE_NOTIFY_UNKNOWN);
    EXPECT_EQ(TX_SetBufferDoneHandler(adc_, nullptr), TXE_NOTIFY_UNKNOWN);
    EXPECT_EQ(TX_GetBufferDoneHandler(adc_, name, sizeof name), 1);
    EXPECT_STREQ(name, "callback");
    EXPECT_EQ(TX_SetBufferDoneHandler(din_, "CALLBACK"), TXE_NOTIFY_NO_LIST);
    EXPECT_EQ(TX_GetBufferDoneHandler(din_, name, sizeof name), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetBufferDoneHandler(ctr_, "CALLBACK"), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetBufferDoneHandler(1024, "CALLBACK"), TXE_BAD_HANDLE);
}

TEST_F(Notify, WindowAndMessage) {
    EXPECT_EQ(TX_SetBufferDoneHandlerMsg(adc_, 0x12345, 0x10465), 1);
    uint16_t window = 0, message = 0;
    EXPECT_EQ(TX_GetBufferDoneHandlerMsg(adc_, &window, &message), 1);
    EXPECT_EQ(window, 0x2345);
    EXPECT_EQ(message, 0x0465);
    EXPECT_EQ(TX_GetBufferDoneHandlerMsg(adc_, nullptr, nullptr), 1);
    // The window id and message go to the driver whole.
    EXPECT_EQ(Sent(adc_), (Lines{"_DRV_SetBufferNotifyMethod 3 0 2",
                                 "_DRV_SetBufferMessageHandler 3 0 74565 66661",
                                 "_DRV_SetBufferMessageHandlerParams 3 0 0 0",
                                 "_DRV_SetBufferCallBackFunc 3 0 null"}));
    // A list without methods 2 and 4 refuses them and leaves none stored.
    EXPECT_EQ(TX_SetBufferDoneHandlerMsg(dac_, 9, 10), TXE_NOTIFY_NO_MESSAGE);
    EXPECT_EQ(TX_GetBufferDoneHandlerMsg(dac_, &window, &message), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetBufferDoneHandlerMsg(din_, 9, 10), TXE_NOTIFY_NO_MESSAGE);
    EXPECT_EQ(TX_SetBufferDoneHandlerMsg(ctr_, 9, 10), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_GetBufferDoneHandlerMsg(ctr_, &window, &message), TXE_NOT_OFFERED);
    EXPECT_EQ(Sent(dac_)[1], "_DRV_SetBufferMessageHandler 3 16 0 0");
}

TEST_F(Notify, ParametersAndCallback) {
    // Method 4 is offered by none of these lists.
    EXPECT_EQ(TX_SetBufferDoneHandlerMsgParams(adc_, 1, 2), TXE_NOTIFY_NO_PARAMS);
    EXPECT_EQ(TX_SetBufferDoneHandlerMsgParams(din_, 1, 2), TXE_NOTIFY_NO_PARAMS);
    EXPECT_EQ(TX_SetBufferDoneHandlerMsgParams(ctr_, 1, 2), TXE_NOT_OFFERED);
    // Offered without a stored callback.
    EXPECT_EQ(TX_GetBufferDoneHandlerFunc(adc_), 1);
    EXPECT_EQ(TX_GetBufferDoneHandlerFunc(dac_), 1);
    EXPECT_EQ(TX_GetBufferDoneHandlerFunc(din_), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetBufferDoneHandlerFunc(dac_, Callback), 1);
    EXPECT_EQ(TX_SetBufferDoneHandler(dac_, "callback"), 1);
    EXPECT_EQ(Sent(dac_),
              (Lines{"_DRV_SetBufferNotifyMethod 3 16 3", "_DRV_SetBufferMessageHandler 3 16 0 0",
                     "_DRV_SetBufferMessageHandlerParams 3 16 0 0",
                     "_DRV_SetBufferCallBackFunc 3 16 fn"}));
    EXPECT_EQ(TX_SetBufferDoneHandlerFunc(din_, Callback), TXE_NOTIFY_NO_CALLBACK);
    EXPECT_EQ(TX_SetBufferDoneHandlerFunc(ctr_, Callback), TXE_NOT_OFFERED);
}

TEST_F(Notify, CountAndSize) {
    struct Case {
        int (*set)(int, int);
        int (*get)(int);
        int low, high; // the test board's analog-input limits
        int outside;
    } cases[] = {
        {TX_SetNumOfBuffers, TX_GetNumOfBuffers, 2, 64, TXE_BUFFER_COUNT_RANGE},
        {TX_SetBufferSize, TX_GetBufferSize, 256, 65536, TXE_BUFFER_SIZE_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outside);
        EXPECT_EQ(c.get(adc_), c.low); // the defaults are the minimums
        EXPECT_EQ(c.set(adc_, c.low - 1), c.outside);
        EXPECT_EQ(c.set(adc_, c.high + 1), c.outside);
        EXPECT_EQ(c.get(adc_), c.low);
        EXPECT_EQ(c.set(adc_, c.high), 1);
        EXPECT_EQ(c.get(adc_), c.high);
        EXPECT_EQ(c.set(din_, 1), TXE_NO_BUFFERS);
        EXPECT_EQ(c.get(din_), TXE_NO_BUFFERS);
        EXPECT_EQ(c.set(ctr_, 1), TXE_NO_BUFFERS);
        EXPECT_EQ(c.set(-1, 1), TXE_BAD_HANDLE);
        EXPECT_EQ(c.get(-1), TXE_BAD_HANDLE);
    }
}

} // namespace
