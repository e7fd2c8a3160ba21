#include "platform/bridge/NativeBridge.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Director.h"

namespace platform {

namespace {

std::mutex g_stateMutex;
std::string g_activityClassName = "org/libsdl/app/SDLActivity";
NativeBridge::CallObserver g_observer;
NativeBridge::ClipboardWriter g_clipboard;

void notifyObserver(const char* method, const char* signature, std::vector<std::string> arguments = {}) {
    NativeBridge::CallObserver observer;
    {
        std::lock_guard<std::mutex> lock(g_stateMutex);
        observer = g_observer;
    }
    // Outside the lock: the observer may well call back into the bridge.
    if (observer)
        observer(NativeBridge::Call{method ? method : "", signature ? signature : "", std::move(arguments)});
}

}  // namespace

void NativeBridge::setActivityClassName(const std::string& className) {
    std::string slashed = className;
    std::replace(slashed.begin(), slashed.end(), '.', '/');
    std::lock_guard<std::mutex> lock(g_stateMutex);
    g_activityClassName = std::move(slashed);
}

std::string NativeBridge::getActivityClassName() {
    std::lock_guard<std::mutex> lock(g_stateMutex);
    return g_activityClassName;
}

void NativeBridge::setCallObserver(CallObserver observer) {
    std::lock_guard<std::mutex> lock(g_stateMutex);
    g_observer = std::move(observer);
}

void NativeBridge::setClipboardWriter(ClipboardWriter writer) {
    std::lock_guard<std::mutex> lock(g_stateMutex);
    g_clipboard = std::move(writer);
}

bool NativeBridge::hasClipboard() {
    std::lock_guard<std::mutex> lock(g_stateMutex);
    return static_cast<bool>(g_clipboard);
}

bool NativeBridge::copyToClipboard(const std::string& text) {
    ClipboardWriter writer;
    {
        std::lock_guard<std::mutex> lock(g_stateMutex);
        writer = g_clipboard;
    }
    return writer && writer(text);
}

void NativeBridge::deliverOnMainThread(std::function<void()> fn) {
    if (!fn) return;
    Director::getInstance()->getScheduler().performFunctionInMainThread(std::move(fn));
}

}  // namespace platform

#ifdef __ANDROID__

namespace platform {

namespace {

JavaVM* g_vm = nullptr;

// Held across a whole call: the cached class must not change under it. Recursive, because the
// Java side may call native code that calls the bridge again on the same thread.
std::recursive_mutex g_jniMutex;
jclass g_activityClass = nullptr;  // global reference, found for g_activityClassFor
std::string g_activityClassFor;
// The application's class loader: FindClass on a thread attached from native code sees only
// the system classes, so the activity class is loaded through this one there.
jobject g_classLoader = nullptr;

// The calling thread's JNIEnv, attaching the thread for the call when it is not a Java thread.
class ScopedEnv {
public:
    ScopedEnv() {
        if (!g_vm) return;
        const jint status = g_vm->GetEnv(reinterpret_cast<void**>(&_env), JNI_VERSION_1_6);
        if (status == JNI_EDETACHED) {
            // The NDK's jni.h takes JNIEnv** here (the desktop JDK's takes void**).
            if (g_vm->AttachCurrentThread(&_env, nullptr) == JNI_OK) {
                _attached = true;
            } else {
                _env = nullptr;
            }
        } else if (status != JNI_OK) {
            _env = nullptr;
        }
    }
    ~ScopedEnv() {
        if (_attached) g_vm->DetachCurrentThread();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    JNIEnv* get() const { return _env; }

private:
    JNIEnv* _env = nullptr;
    bool _attached = false;
};

// True (and the exception gone) when the last JNI call threw.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A local reference to the class named `slashed`, through the cached class loader.
jclass loadThroughClassLoader(JNIEnv* env, const std::string& slashed) {
    if (!g_classLoader) return nullptr;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (!loaderClass || clearException(env)) return nullptr;
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (!loadClass || clearException(env)) return nullptr;
    std::string dotted = slashed;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jstring name = env->NewStringUTF(dotted.c_str());
    if (!name || clearException(env)) return nullptr;
    jobject found = env->CallObjectMethod(g_classLoader, loadClass, name);
    env->DeleteLocalRef(name);
    if (clearException(env)) {
        if (found) env->DeleteLocalRef(found);
        return nullptr;
    }
    return static_cast<jclass>(found);
}

// Keeps a global reference to the class loader that loaded `cls`.
void cacheClassLoader(JNIEnv* env, jclass cls) {
    if (g_classLoader || !cls) return;
    jclass classClass = env->FindClass("java/lang/Class");
    if (!classClass || clearException(env)) return;
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    env->DeleteLocalRef(classClass);
    if (!getClassLoader || clearException(env)) return;
    jobject loader = env->CallObjectMethod(cls, getClassLoader);
    if (clearException(env) || !loader) {
        if (loader) env->DeleteLocalRef(loader);
        return;
    }
    g_classLoader = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loader);
}

// The activity class (a global reference, kept until the name changes); null when not found.
// Call with g_jniMutex held.
jclass activityClass(JNIEnv* env) {
    const std::string name = NativeBridge::getActivityClassName();
    if (g_activityClass && g_activityClassFor == name) return g_activityClass;
    if (g_activityClass) {
        env->DeleteGlobalRef(g_activityClass);
        g_activityClass = nullptr;
        g_activityClassFor.clear();
    }
    jclass local = env->FindClass(name.c_str());
    if (clearException(env)) {
        if (local) env->DeleteLocalRef(local);
        local = nullptr;
    }
    if (!local) local = loadThroughClassLoader(env, name);
    if (!local) return nullptr;
    cacheClassLoader(env, local);
    g_activityClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (g_activityClass) g_activityClassFor = name;
    return g_activityClass;
}

// Finds the static method and hands it to `invoke`, which makes the call and says whether it
// could; the call counts only when it returned without an exception.
template <class Invoke>
bool callStatic(const char* method, const char* signature, Invoke invoke) {
    if (!method || !signature) return false;
    ScopedEnv scoped;
    JNIEnv* env = scoped.get();
    if (!env) return false;
    std::lock_guard<std::recursive_mutex> lock(g_jniMutex);
    jclass cls = activityClass(env);
    if (!cls) return false;
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!id || clearException(env)) return false;
    if (!invoke(env, cls, id)) return false;
    return !clearException(env);
}

}  // namespace

void NativeBridge::setJavaVM(JavaVM* vm) {
    g_vm = vm;
    if (!vm) return;
    // Called from JNI_OnLoad, on a Java thread whose FindClass sees the application's classes:
    // the right moment to keep the class loader for threads that are not.
    ScopedEnv scoped;
    JNIEnv* env = scoped.get();
    if (!env) return;
    std::lock_guard<std::recursive_mutex> lock(g_jniMutex);
    activityClass(env);
}

bool NativeBridge::callStaticVoid(const char* method, const char* signature) {
    notifyObserver(method, signature);
    return callStatic(method, signature, [](JNIEnv* env, jclass cls, jmethodID id) {
        env->CallStaticVoidMethod(cls, id);
        return true;
    });
}

bool NativeBridge::callStaticVoidInts(const char* method, const char* signature, int a, int b) {
    notifyObserver(method, signature, {std::to_string(a), std::to_string(b)});
    return callStatic(method, signature, [a, b](JNIEnv* env, jclass cls, jmethodID id) {
        env->CallStaticVoidMethod(cls, id, static_cast<jint>(a), static_cast<jint>(b));
        return true;
    });
}

bool NativeBridge::callStaticVoidString(const char* method, const char* signature, const std::string& s) {
    notifyObserver(method, signature, {s});
    return callStatic(method, signature, [&s](JNIEnv* env, jclass cls, jmethodID id) {
        jstring text = env->NewStringUTF(s.c_str());
        if (!text || clearException(env)) return false;
        env->CallStaticVoidMethod(cls, id, text);
        env->DeleteLocalRef(text);
        return true;
    });
}

}  // namespace platform

#ifndef ZV_BRIDGE_NO_JNI_ONLOAD
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    platform::NativeBridge::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
#endif

#else  // not Android: nothing to call, but observers still see the attempt.

namespace platform {

bool NativeBridge::callStaticVoid(const char* method, const char* signature) {
    notifyObserver(method, signature);
    return false;
}

bool NativeBridge::callStaticVoidInts(const char* method, const char* signature, int a, int b) {
    notifyObserver(method, signature, {std::to_string(a), std::to_string(b)});
    return false;
}

bool NativeBridge::callStaticVoidString(const char* method, const char* signature, const std::string& s) {
    notifyObserver(method, signature, {s});
    return false;
}

}  // namespace platform

#endif
