#include "Kit/Utils/Log.h"

#include <new>
#include <utility>

namespace Kit::Utils {

namespace {
// The channels must outlive every static object that may still log while the
// program ends (the settings stores write their files then), so they are built
// in static storage on first use and never destroyed.
template <class T>
class Immortal
{
public:
    template <class... Args>
    explicit Immortal(Args&&... args)
    {
        ::new (static_cast<void*>(mStorage)) T(std::forward<Args>(args)...);
    }
    T& get() { return *std::launder(reinterpret_cast<T*>(mStorage)); }

private:
    alignas(T) unsigned char mStorage[sizeof(T)];
};
} // namespace

CoutLikeStream& debug()
{
    static Immortal<CoutLikeStream> s("Debug:   ");
    return s.get();
}

CoutLikeStream& message()
{
    static Immortal<CoutLikeStream> s("Message: ");
    return s.get();
}

CoutLikeStream& warning()
{
    static Immortal<CoutLikeStream> s("Warning: ");
    return s.get();
}

CoutLikeStream& error()
{
    static Immortal<CoutLikeStream> s("Error:   ");
    return s.get();
}

void muteChannels(bool muted)
{
    for (CoutLikeStream* s : {&debug(), &message(), &warning()}) {
        if (muted)
            s->mute();
        else
            s->unmute();
    }
}

} // namespace Kit::Utils
