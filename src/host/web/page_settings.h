// The page's settings: the same "name = value" text as the desktop's file,
// kept in the browser's localStorage under one key (page.js puts it into
// the file system before the program runs). Read once; a text with anything
// in it the program does not follow is said once and never written over.
#pragma once

#include "host/settings.h"

namespace vork {

// The settings the page keeps (read on the first call), or the defaults when
// the browser keeps nothing for the page.
const Settings& pageSettings();

}  // namespace vork
