// The sample's resource ids. Its own lie above the library's and the framework's.
#pragma once

#define IDS_SKETCHPAD_READY 1000
#define IDS_SKETCHPAD_LANGUAGE 1001
#define IDS_SKETCHPAD_SILENT 1002
#define IDS_SKETCHPAD_INTERACTIVE 1003
#define IDS_SKETCHPAD_ADD_TEXT_BOX 1004
#define IDS_SKETCHPAD_EDIT_TEXT_BOX 1005
