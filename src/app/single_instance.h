#pragma once

#include <string>

#include "os/handles.h"

// The named mutexes that tell other starts of the program that one instance runs.
inline const std::u16string single_instance_mutex_name = u"Quorzel/{4EB489C6-6702-43ad-A859-C2BA9DB18B00}";
inline const std::u16string presence_mutex_name = u"Quorzel/{B929434E-35D6-4ACF-917B-6F51283B2B50}";

// Creates the named mutex, owned, and releases it at once; the handle (null when none could be made) goes to
// the caller. False when a mutex of that name already existed, true otherwise.
bool claim_named_mutex(const std::u16string& name, os::hmutex& handle);
