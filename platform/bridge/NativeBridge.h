#pragma once

#include <functional>
#include <string>
#include <vector>

#ifdef __ANDROID__
#include <jni.h>
#endif

namespace platform {

// Calls static methods of the Android activity class (through JNI on Android; elsewhere nothing
// is called), and brings the activity's callbacks onto the main thread.
//
// The Java VM comes from JNI_OnLoad, which this file defines on Android. A build whose JNI_OnLoad
// lives elsewhere defines ZV_BRIDGE_NO_JNI_ONLOAD and hands the VM over with setJavaVM.
class NativeBridge {
public:
    // One attempted call: its method, its JNI signature and its arguments written out as text
    // (ints in decimal, strings as they are), in order.
    struct Call {
        std::string method;
        std::string signature;
        std::vector<std::string> arguments;
        bool operator==(const Call& other) const {
            return method == other.method && signature == other.signature && arguments == other.arguments;
        }
    };
    using CallObserver = std::function<void(const Call& call)>;
    // Puts text on the system clipboard; false when it could not.
    using ClipboardWriter = std::function<bool(const std::string& text)>;

    // JNI form ("org/example/Activity"); dots are taken as slashes.
    static void setActivityClassName(const std::string& className);
    static std::string getActivityClassName();

    // Each returns true when the method was found and returned without an exception; false on
    // any failure and always off Android. Signatures are JNI ones: "()V", "(II)V",
    // "(Ljava/lang/String;)V".
    static bool callStaticVoid(const char* method, const char* signature);
    static bool callStaticVoidInts(const char* method, const char* signature, int a, int b);
    static bool callStaticVoidString(const char* method, const char* signature, const std::string& s);

    // Sees every attempted call, on every platform, before it is made (tests use it on the
    // desktop). Null removes it. Called on the calling thread.
    static void setCallObserver(CallObserver observer);

    // The desktop's clipboard, which the window's backend provides while it has a display. Null
    // removes it. Main thread only.
    static void setClipboardWriter(ClipboardWriter writer);
    static bool hasClipboard();
    // False without a clipboard or when the writer fails.
    static bool copyToClipboard(const std::string& text);

    // Any thread: `fn` runs on the main thread at the start of the next frame's update (which a
    // paused Director skips: the queue waits for it to resume).
    static void deliverOnMainThread(std::function<void()> fn);

#ifdef __ANDROID__
    static void setJavaVM(JavaVM* vm);
#endif
};

}  // namespace platform
