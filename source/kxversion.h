// The library's release, for its version block.
#pragma once

#define KX_VERSION_MAJOR 3
#define KX_VERSION_MINOR 0
#define KX_VERSION_PATCH 0
#define KX_VERSION_TEXT "3.0.0"
