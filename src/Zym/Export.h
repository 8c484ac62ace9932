#pragma once

/// The libraries are built with hidden visibility; this marks what they export.
#define ZYM_API __attribute__((visibility("default")))

/// Keeps a class that is nested in an exported one inside its library.
#define ZYM_HIDDEN __attribute__((visibility("hidden")))
