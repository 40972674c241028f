// The resource ids of the system services, besides the status codes.
#pragma once

/// Help could not be shown.
#define IDS_HELP_FAILED 4412
