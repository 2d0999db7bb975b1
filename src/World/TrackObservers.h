#pragma once

#include "Kit/Base/Singleton.h"

#include <vector>

class Track;
class TrackObserver;

// The process-wide list of track observers. Tracks report here when their
// geometry is rebuilt and when they are destroyed.
class TrackObservers : public Kit::Base::Singleton<TrackObservers>
{
public:
    ~TrackObservers() override = default;

    // Adds the observer once; adding it again changes nothing.
    void add(TrackObserver* observer);
    // Removes the observer; an observer that is not listed is ignored.
    void remove(TrackObserver* observer);
    bool contains(const TrackObserver* observer) const;

    void notifyReshaped(Track* track);
    void notifyDestroyed(Track* track);

private:
    friend class Kit::Base::Singleton<TrackObservers>;
    TrackObservers() = default;

    template <typename Call>
    void notify(Call call);

    std::vector<TrackObserver*> mObservers;
};
