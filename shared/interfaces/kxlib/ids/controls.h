// The resource ids of the controls.
#pragma once

// What the file preview shows when a file has nothing to show.
#define IDS_PREVIEW_NO_SUMMARY 4403
#define IDS_PREVIEW_NO_PICTURE 4404
// The captions of the file preview's summary, one for each property.
#define IDS_PREVIEW_TITLE 4407
#define IDS_PREVIEW_SUBJECT 4408
#define IDS_PREVIEW_AUTHOR 4409
#define IDS_PREVIEW_KEYWORDS 4410
#define IDS_PREVIEW_COMMENTS 4411

// Pictures of the controls.
#define IDB_FONTTYPE 4353  ///< Two 16 × 16 font-type marks side by side: a device font at x 0, TrueType at x 16.
#define IDC_LINK_HAND 4360 ///< The pointing hand over a link.

// The progress bar's message, and its percentage format (one integer).
#define IDS_PROGRESS_TEXT 4446
#define IDS_PROGRESS_FORMAT 4447

// The zoom combo's labels of the two fit-to-window styles: the larger and the smaller of the fitting factors.
#define IDS_ZOOM_FIT_LARGER 4388
#define IDS_ZOOM_FIT_SMALLER 4389
