// Property-list reader and writer under libFuzzer: whatever the reader accepts must write, read back
// into an equal tree, and write again into the same text; and the fast reading path must agree with
// the general one on every input (the same tree, or the same error).

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/CCAutoreleasePool.h"
#include "framework/CCPlist.h"
#include "framework/CCPlistScanner.h"

using namespace cocos2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    CCObject* first = CCPlist::parse(reinterpret_cast<const char*>(data), size, &error);

    std::string generalError;
    setPlistScannerEnabled(false);
    CCObject* general = CCPlist::parse(reinterpret_cast<const char*>(data), size, &generalError);
    setPlistScannerEnabled(true);
    if ((first == nullptr) != (general == nullptr) || error != generalError) __builtin_trap();
    if (first && !CCPlist::deepEqual(first, general)) __builtin_trap();
    if (general) general->release();

    if (!first) {
        if (error.empty()) __builtin_trap(); // a failure must say why
        return 0;
    }
    std::string text;
    if (!CCPlist::write(first, &text, &error)) __builtin_trap();
    CCObject* second = CCPlist::parse(text.data(), text.size(), &error);
    if (!second || !CCPlist::deepEqual(first, second)) __builtin_trap();
    std::string again;
    if (!CCPlist::write(second, &again, &error) || again != text) __builtin_trap();
    first->release();
    second->release();
    CCPoolManager::sharedPoolManager()->finalize();
    return 0;
}
