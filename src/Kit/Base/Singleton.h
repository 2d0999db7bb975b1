#pragma once

#include <memory>

namespace Kit::Base {

// A process-wide single instance, made on the first call of the(). The instance
// sits in the static shared pointer spInstance, empty until then and released
// when the program ends. A derived class makes Singleton<Derived> a friend
// when its constructor is not public.
template <typename T>
class Singleton
{
public:
    virtual ~Singleton() = default;

    static std::shared_ptr<T> the()
    {
        if (!spInstance)
            spInstance = std::shared_ptr<T>(new T());
        return spInstance;
    }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static std::shared_ptr<T> spInstance;
};

template <typename T>
std::shared_ptr<T> Singleton<T>::spInstance;

} // namespace Kit::Base
