/* acquire: one acquisition from the analog input of the sample environment's board, through
 * the TX_ interface alone. Prints, for every finished buffer, its number and the mean volts of
 * each channel of the list.
 *
 *     VORN_WINDIR=<folder of Vorn-Kit.con> acquire [buffers]
 *
 * The board driver calls BufferDone on its notification thread for each finished buffer; the
 * callback only tells the main thread, which takes the buffer, converts it, prints it and
 * returns it to the driver. */
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <threads.h>
#include <time.h>

#include "tlxcore.h"

#define CHANNELS 4
#define BUFFERS 8
#define SAMPLES 900    /* per buffer: 225 scans of the list */
#define RATE 3600.0    /* samples per second: a buffer every 0.25 s */
#define HERTZ 1        /* rate units */
#define WAIT_SECONDS 5 /* for one buffer, before the run is given up */

static const char channelList[] = "0(1) 1(2) 2(4) 3(8)"; /* channel(gain) */

/* Buffers the driver has told of. The callback runs on the driver's notification thread and
 * only counts; the main thread takes each told buffer with TX_GetDoneBuffPtr, which walks the
 * list in the same order. */
static atomic_int told;

static void BufferDone(int bufferNumber, BufferHeader* header, int sequenceNumber, int reserved) {
    (void)bufferNumber;
    (void)header;
    (void)sequenceNumber;
    (void)reserved;
    atomic_fetch_add_explicit(&told, 1, memory_order_release);
}

/* The next finished buffer once the driver has told of it, or NULL when none comes in time. */
static BufferHeader* NextBuffer(int handle, int taken) {
    const struct timespec pause = {0, 1000000}; /* 1 ms */
    for (int waited = 0; waited < WAIT_SECONDS * 1000; waited++) {
        if (atomic_load_explicit(&told, memory_order_acquire) > taken)
            return TX_GetDoneBuffPtr(handle);
        thrd_sleep(&pause, NULL);
    }
    return NULL;
}

/* Prints a failed call with its code and name; non-zero when it failed. */
static int Failed(int result, const char* call) {
    if (result >= 0) return 0;
    fprintf(stderr, "acquire: error %d from %s\n", result, call);
    return 1;
}
#define FAILS(call, ...) Failed(call(__VA_ARGS__), #call)

/* Channel list, buffers and notification: non-zero when all were taken. */
static int Prepare(int handle) {
    ListStruct list;
    memset(&list, 0, sizeof list);
    list.form = 1; /* text */
    strcpy(list.text, channelList);
    return !FAILS(TX_SetChannelList, handle, &list) &&
           !FAILS(TX_SetCycleMode, handle, "CONTINUOUS_CYCLE") &&
           !FAILS(TX_SetNumOfBuffers, handle, BUFFERS) &&
           !FAILS(TX_SetBufferSize, handle, SAMPLES) &&
           !FAILS(TX_SetClockRate, handle, RATE, HERTZ) && !FAILS(TX_SetPackedData, handle, 0) &&
           !FAILS(TX_SetBufferDoneHandler, handle, "CALLBACK") &&
           !FAILS(TX_SetBufferDoneHandlerFunc, handle, BufferDone) && !FAILS(TX_InitDevice, handle);
}

/* Takes, prints and returns one finished buffer: non-zero when it went well. */
static int Consume(int handle, BufferHeader* header) {
    static float volts[SAMPLES];
    if (header->errorFlags != 0) {
        fprintf(stderr, "acquire: buffer %d failed with error word %#x\n", header->bufferNumber,
                (unsigned)header->errorFlags);
        return 0;
    }
    if (FAILS(TX_DemuxData, handle, header, volts, SAMPLES)) return 0;
    /* Every buffer holds whole scans, so sample k is of list entry k mod CHANNELS. */
    double sum[CHANNELS] = {0};
    for (int k = 0; k < SAMPLES; k++)
        sum[k % CHANNELS] += volts[k];
    printf("buffer %d (%3d of the run):", header->bufferNumber, header->sequenceNumber + 1);
    for (int c = 0; c < CHANNELS; c++)
        printf("  %+8.4f V", sum[c] / (SAMPLES / CHANNELS));
    printf("\n");
    return !FAILS(TX_ClearBufferDoneFlag, handle, header->bufferNumber);
}

static int Acquire(int handle, int wanted) {
    if (FAILS(TX_StartDevice, handle)) return 0;
    int ok = 1;
    for (int n = 0; ok && n < wanted; n++) {
        BufferHeader* header = NextBuffer(handle, n);
        if (!header) {
            fprintf(stderr, "acquire: no buffer within %d s\n", WAIT_SECONDS);
            Failed(TX_GetBoardError(handle), "TX_GetBoardError");
            ok = 0;
        } else if (header->sequenceNumber != n) {
            fprintf(stderr, "acquire: buffer %d of the run came as number %d\n", n,
                    header->sequenceNumber);
            ok = 0;
        } else {
            ok = Consume(handle, header);
        }
    }
    return !FAILS(TX_StopDevice, handle) && ok;
}

int main(int argc, char** argv) {
    const int wanted = argc > 1 ? atoi(argv[1]) : 12;
    if (FAILS(TX_LoadEnvironment, "Vorn-Kit.con")) return 1;
    const int handle = TX_AllocateDevice("ADC0", 0);
    int ok = !Failed(handle, "TX_AllocateDevice");
    if (ok) {
        printf("ADC0 of board 0, channel(gain) %s, %d buffers of %d samples at %g Hz\n",
               channelList, BUFFERS, SAMPLES, RATE);
        printf("mean volts of each channel, per buffer\n");
        ok = Prepare(handle) && Acquire(handle, wanted);
        ok = !FAILS(TX_ReleaseDevice, handle) && ok;
    }
    ok = !Failed(TX_ReleaseEnvironment(), "TX_ReleaseEnvironment") && ok;
    return ok ? 0 : 1;
}
