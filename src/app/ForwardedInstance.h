#pragma once

// A process-wide instance that can be pointed at another object of its type while that
// one lives: the old entry points (MainEventHandler() ...) reach the program's or a test's
// own object this way. Without one pointed at, it is its own instance, made on first use.
template <class T> class TForwardedInstance {
public:
    static T& Get() { return s_target ? *s_target : Own(); }
    // nullptr points back at the own instance. Gives the target it replaced.
    static T* PointAt(T* target) {
        T* before = s_target;
        s_target = target;
        return before;
    }

private:
    static T& Own() {
        static T instance;
        return instance;
    }
    static inline T* s_target = nullptr;
};
