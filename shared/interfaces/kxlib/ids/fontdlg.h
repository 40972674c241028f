// The resource ids of the format bar's combos and of the font dialog: its template, controls and texts.
#pragma once

// The format bar's combos; the font dialog's template uses the same ids.
#define IDC_FACE_NAME_COMBO 4128
#define IDC_FONT_SIZE_COMBO 4129

#define IDD_FONT_DIALOG 4103
#define IDC_FONT_STYLE_COMBO 4131
#define IDC_FONT_STRIKEOUT 4132
#define IDC_FONT_UNDERLINE 4133
#define IDC_FONT_KIND 4134 ///< Tells whether the chosen face is a TrueType, a printer or another font.
#define IDC_FONT_SAMPLE 4135

/// The size field holds no number.
#define IDS_FONT_SIZE_NOT_A_NUMBER 4364
/// The size lies outside 1 to 1638 points.
#define IDS_FONT_SIZE_OUT_OF_RANGE 4365
// The standard style names.
#define IDS_FONT_STYLE_REGULAR 4432
#define IDS_FONT_STYLE_BOLD 4433
#define IDS_FONT_STYLE_ITALIC 4434
#define IDS_FONT_STYLE_BOLD_ITALIC 4435
// What kind of font the chosen face is.
#define IDS_FONT_KIND_TRUETYPE 4436
#define IDS_FONT_KIND_DEVICE 4437
#define IDS_FONT_KIND_OTHER 4438
