/*
 * Holds the program's single observer list and its helpers. Subscribe and Unsubscribe edit the
 * list under FMutex. Publish, in the header, copies the list and counts itself in FInFlight, and
 * Done lets Unsubscribe's wait end once no publication is running.
 */
#include "AppEvents.h"

#include <algorithm>
#include <cstdio>

namespace ulk
{

const char *OriginName(TOrigin origin)
{
    switch (origin) {
    case TOrigin::DetectorWindow:
        return "detector window";
    case TOrigin::PresetWindow:
        return "preset window";
    case TOrigin::Ulkctl:
        return "ulkctl";
    case TOrigin::Program:
        // Program, and any value outside the enum, both give "program".
        break;
    }
    return "program";
}

void TAppEvents::Subscribe(IAppObserver *observer)
{
    std::lock_guard lock(FMutex);
    // Null and duplicate observers are ignored, so each observer is called once per publication.
    if (observer && std::find(FObservers.begin(), FObservers.end(), observer) == FObservers.end())
        FObservers.push_back(observer);
}

void TAppEvents::Unsubscribe(IAppObserver *observer)
{
    std::unique_lock lock(FMutex);
    std::erase(FObservers, observer);
    // A publication already under way may hold the observer.
    FIdle.wait(lock, [this] { return FInFlight == 0; });
}

bool TAppEvents::Subscribed(IAppObserver *observer) const
{
    std::lock_guard lock(FMutex);
    return std::find(FObservers.begin(), FObservers.end(), observer) != FObservers.end();
}

void TAppEvents::Done()
{
    std::lock_guard lock(FMutex);
    if (--FInFlight == 0)
        FIdle.notify_all();
}

TAppEvents &AppEvents()
{
    // Built on first use, and C++ makes that initialisation thread-safe.
    static TAppEvents events;
    return events;
}

std::string CpuIdText(const std::uint8_t (&id)[12])
{
    std::string text;
    char hex[3];
    for (std::uint8_t b : id) {
        // Each byte becomes two uppercase hex digits, so twelve bytes give 24 characters; hex
        // holds the two digits plus the terminator.
        std::snprintf(hex, sizeof hex, "%02X", b);
        text += hex;
    }
    return text;
}

} // namespace ulk
