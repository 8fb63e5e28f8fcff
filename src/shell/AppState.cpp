#include "AppState.h"

TSoftStatus SoftStatus;

TAppOptions &AppOptions()
{
    static TAppOptions options;
    return options;
}
