#include "World/TrackObservers.h"

#include "World/TrackObserver.h"

#include <algorithm>

void TrackObservers::add(TrackObserver* observer)
{
    if (observer && !contains(observer))
        mObservers.push_back(observer);
}

void TrackObservers::remove(TrackObserver* observer)
{
    std::erase(mObservers, observer);
}

bool TrackObservers::contains(const TrackObserver* observer) const
{
    return std::find(mObservers.begin(), mObservers.end(), observer) != mObservers.end();
}

// Observers may add or remove observers while they are told; each observer that
// is still listed when its turn comes is told once.
template <typename Call>
void TrackObservers::notify(Call call)
{
    const std::vector<TrackObserver*> snapshot = mObservers;
    for (TrackObserver* observer : snapshot) {
        if (contains(observer))
            call(observer);
    }
}

void TrackObservers::notifyReshaped(Track* track)
{
    notify([track](TrackObserver* o) { o->trackReshaped(track); });
}

void TrackObservers::notifyDestroyed(Track* track)
{
    notify([track](TrackObserver* o) { o->trackDestroyed(track); });
}
