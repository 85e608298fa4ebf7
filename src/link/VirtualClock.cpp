/*
 * Schedules callbacks under a (time, id) key in an ordered map, and keeps a second map from id
 * back to key so Cancel finds an event without searching. RunNext pops the smallest key and moves
 * the time forward to it. RunUntil runs events up to a given time.
 */
#include "link/VirtualClock.h"

#include <algorithm>

namespace vexa {

TVirtualClock::TEventId TVirtualClock::ScheduleAt(int64_t timeUs, std::function<void()> fn)
{
    TEventId id = next_++;
    // A time in the past is clamped to now, so the event runs at the next step. The rising id
    // breaks ties between equal times, so events at the same time run in the order they were
    // scheduled.
    TKey key{std::max(timeUs, now_), id};
    events_.emplace(key, std::move(fn));
    keys_.emplace(id, key);
    return id;
}

void TVirtualClock::Cancel(TEventId id)
{
    auto it = keys_.find(id);
    if (it == keys_.end())
        return;
    events_.erase(it->second);
    keys_.erase(it);
}

bool TVirtualClock::RunNext()
{
    if (events_.empty())
        return false;
    auto it = events_.begin();
    TKey key = it->first;
    // The callback is moved out and both entries are erased before it runs, so fn may schedule or
    // cancel events safely.
    std::function<void()> fn = std::move(it->second);
    events_.erase(it);
    keys_.erase(key.second);
    now_ = std::max(now_, key.first);
    fn();
    return true;
}

void TVirtualClock::RunUntil(int64_t timeUs)
{
    while (!events_.empty() && events_.begin()->first.first <= timeUs)
        RunNext();
    now_ = std::max(now_, timeUs);
}

} // namespace vexa
