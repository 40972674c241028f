// The resource ids of documents and their commands.
#pragma once

/// The description of a command that names none of its own.
#define IDS_GENERAL_COMMAND 4131
/// The saved document could not replace its file and was kept under the temporary name: title and text (the old
/// path, then the temporary one).
#define IDS_SAVE_KEPT_AS_TEMPORARY_TITLE 4384
#define IDS_SAVE_KEPT_AS_TEMPORARY 4385
/// The document cannot go to sleep now: title and text.
#define IDS_CANNOT_SLEEP_TITLE 4439
#define IDS_CANNOT_SLEEP 4440
/// Save before the suspend?: title and text.
#define IDS_SAVE_BEFORE_SLEEP_TITLE 4441
#define IDS_SAVE_BEFORE_SLEEP 4442
/// The document's file is gone after the resume.
#define IDS_FILE_LOST_DURING_SLEEP 4443
