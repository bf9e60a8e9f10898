// The environment: loading an environment file with all its boards, releasing it, the
// automatic load of "Vorn-Kit.con", and the environment's own TX_ calls.
#include <cstring>
#include <string>

#include "devices.h"
#include "platcalls.h"
#include "tlxcore.h"
#include "tlxgrm.h"
#include "vorn/cfgtext.h"
#include "vornplat/text.h"

namespace tlx {

namespace {

EnvRecord gEnv;

constexpr const char* kEnvSection = "Environment";
constexpr const char* kDefaultEnvFile = "Vorn-Kit.con";

} // namespace

EnvRecord& Env() {
    return gEnv;
}

int ReadEnvironmentSection(EnvRecord* env) {
    if (!env) return TXE_NULL_ENVIRONMENT;
    if (!vorn::FileExists(env->EnvFile)) return TXE_ENV_FILE_NOT_FOUND;
    ReadProfile(kEnvSection, "EnvString", "", env->EnvString, kNameLen, env->EnvFile);
    // A cut name would name another file, whose settings the devices would then take.
    char iniFile[kNameLen + 1];
    if (ReadProfile(kEnvSection, "BoardIniFile", "", iniFile, kNameLen + 1, env->EnvFile) >=
        kNameLen) {
        env->BoardIniFile[0] = '\0';
        return TXE_ENV_FILE_NAME_TOO_LONG;
    }
    vp::CopyText(env->BoardIniFile, kNameLen, iniFile);
    return 1;
}

int LoadEnvironment(const char* file) {
    vp::CopyText(gEnv.EnvFile, kNameLen, file ? file : "");
    int result = ReadEnvironmentSection(&gEnv);
    if (result <= 0) return result;
    int count = LoadBoards();
    if (count > 0) {
        gEnv.loaded = 1;
        return 1;
    }
    ReleaseEnvironment();
    return count == 0 ? TXE_NO_BOARDS : count;
}

int ReleaseEnvironment() {
    int result = 1;
    // Releasing the last device of an automatically loaded environment releases the
    // environment; here that is what is happening already.
    gEnv.releasing = 1;
    for (int handle = 0; handle < kMaxDevices; ++handle) {
        int r = ReleaseLogicalDevice(handle);
        if (r < 0) result = r;
    }
    _ZOD_FreeAllHld();
    // Every handle went back with the call above, counted or not.
    gEnv.deviceCount = 0;
    FreeAllBoards();
    gEnv.loaded = 0;
    gEnv.releasing = 0;
    return result;
}

int AutoLoadEnvironment() {
    char value[kNameLen];
    if (ReadProfile(kEnvSection, "AutoLoad", "", value, kNameLen, kDefaultEnvFile) == 0 ||
        vorn::ParseBool(value) != 1)
        return TXE_NO_ENVIRONMENT;
    std::string dir = GetWindowsDir();
    if (dir.empty()) return TXE_NO_ENVIRONMENT;
    std::string path = dir + "/" + kDefaultEnvFile;
    // The environment file's name lives in an 80-byte field like every other name.
    if (path.size() >= std::size_t(kNameLen)) return TXE_ENV_FILE_NAME_TOO_LONG;
    int result = LoadEnvironment(path.c_str());
    if (result < 0) return result;
    gEnv.autoLoaded = 1;
    return 1;
}

int GetBoardIniFile(char* buffer, int length) {
    if (!buffer || length < 1) return 1;
    if (std::strlen(gEnv.BoardIniFile) < std::size_t(length))
        vp::CopyText(buffer, std::size_t(length), gEnv.BoardIniFile);
    else
        buffer[0] = '\0';
    return 1;
}

} // namespace tlx

using namespace tlx;

extern "C" {

TX_API int TX_LoadEnvironment(const char* file) {
    if (!file) return TXE_ENV_NULL_FILE_NAME;
    if (gEnv.loaded) return 1;
    if (strnlen(file, kNameLen) >= std::size_t(kNameLen)) return TXE_ENV_FILE_NAME_TOO_LONG;
    return LoadEnvironment(file);
}

TX_API int TX_ReleaseEnvironment(void) {
    if (!gEnv.loaded) return TXE_NO_ENVIRONMENT;
    return ReleaseEnvironment();
}

TX_API int TX_SetEnvString(const char* text) {
    if (!gEnv.loaded) return TXE_NO_ENVIRONMENT;
    if (!text || strnlen(text, kNameLen + 1) > std::size_t(kNameLen))
        return TXE_ENV_STRING_TOO_LONG;
    vp::CopyText(gEnv.EnvString, kNameLen, text);
    return 1;
}

TX_API int TX_GetEnvString(char* buffer, int length) {
    if (!gEnv.loaded) return TXE_NO_ENVIRONMENT;
    if (!buffer || length < 1) return TXE_NAME_TOO_LONG;
    vp::CopyText(buffer, std::size_t(length), gEnv.EnvString);
    return 1;
}

} // extern "C"
