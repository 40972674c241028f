// The library's font dialog: the fonts of a printer, sizes in twips, and a sample of the choice.
#pragma once

#include <kxlib/kxcombo.h>
#include <kxlib/kxdefs.h>
#include <kxlib/kxdialog.h>
#include <kxlib/kxfmtbar.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// Sent by a KXFontSizeCombo to its owner when the size text changes: wParam is the size in twips, -1 for an empty
/// text. The answer is 0.
inline constexpr UINT KXMsgFontSizeChanged = WM_USER + 42;

/// The format bar's font-name combo in a dialog: the plain combo's notifications and keys. A simple combo shows no
/// previews.
class KXLIB_API KXFaceNameCombo : public KXFaceNameToolbarCombo
{
public:
    KXFaceNameCombo();

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* message) override;
    void PreSubclassWindow() override;
};

/// The format bar's font-size combo in a dialog: it tells its owner of every change of size (KXMsgFontSizeChanged).
class KXLIB_API KXFontSizeCombo : public KXFontSizeToolbarCombo
{
public:
    KXFontSizeCombo() = default;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    /// Sends the size of `text` to the owner: -1 when it is empty, nothing when it is no number above 0.
    void notifyFontSizeChange(KXString text);

    afx_msg BOOL OnEditChange();
    afx_msg BOOL OnSelChange();
    DECLARE_MESSAGE_MAP()
};

/// The styles of one face, in the combo's own order: by weight, and within a weight upright before italic. Each
/// entry's data is the weight in its low 16 bits and the italic flag in bit 16. A drop-down list without sorting.
class KXLIB_API KXFontStyleCombo : public KXComboBox
{
public:
    KXFontStyleCombo() = default;

    /// Lists the styles of `faceName` on `dc` (for TrueType and device fonts; the standard four otherwise, and when
    /// the face has one regular style only), keeping the selected style as near as it can.
    void updateStyles(CDC* dc, const wchar_t* faceName, DWORD fontType);
    /// The selected style; 400 and upright without a selection.
    void getStyle(unsigned long& weight, short& italic);
    /// Selects the lightest run of at least `weight` (else the heaviest), and in it the entry of that slant.
    void setStyle(unsigned long weight, short italic);
    /// Writes the weight and slant and marks both as present.
    void getStyle(KXFontDesc& font);
    /// Selects the description's style when it gives both weight and slant; clears the selection otherwise.
    void setStyle(const KXFontDesc& font);

protected:
    void insertStyle(int index, const wchar_t* name, unsigned long weight, short italic);
    /// 400 and upright for an index outside the list.
    void getItemStyle(int index, unsigned long& weight, short& italic);
    /// Adds a style in its place unless its name is listed, and selects the first entry of its run.
    void addStyle(const wchar_t* name, unsigned long weight, short italic);
    void addStandardStyles();
    /// One enumerated font: counts when it is of the listed type; an empty name becomes the standard one. 1.
    int enumStylesProc(const wchar_t* styleName, unsigned long weight, short italic, DWORD fontType);
    static int CALLBACK EnumStylesProc(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM self);
    static int CALLBACK EnumStylesProcA(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM self);

    unsigned long weightAt(int index);
    /// The index after the run of entries of the weight at `start`.
    int endOfRun(int start);
    /// The first italic entry of the run, else its end.
    int firstItalicIn(int start, int end);

    short m_updating = 0;
    /// The low three bits of the listed face's font type.
    DWORD m_fontType = 0;
};

/// Edits a caller's LOGFONT whose lfHeight is in twips, choosing among the fonts of a printer. The LOGFONT changes as
/// the user works (the sample is made from it), and Cancel does not restore it. OK refuses a size that is no number or
/// lies outside 1 to 1638 points; an empty size passes as -1.
class KXLIB_API KXFontDialog : public KXDialog
{
public:
    /// Neither pointer may be null; the dialog owns neither.
    KXFontDialog(CWnd* parent, LOGFONTW* logFont, CDC* printerDC);
    ~KXFontDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;

    void UpdateFontTypePrompt();
    void setSampleFont();
    void UpdateSample();
    void UpdateStyleCombo();

    afx_msg void OnSelchangeFaceName();
    afx_msg void OnSelchangeFontStyle();
    afx_msg void OnDropdownFontSize();
    afx_msg void OnFontStrikeout();
    afx_msg void OnFontUnderline();
    afx_msg LRESULT OnFontSizeChanged(WPARAM twips, LPARAM);
    DECLARE_MESSAGE_MAP()

    KXFontStyleCombo m_styleCombo;
    KXFaceNameCombo m_faceCombo;
    KXFontSizeCombo m_sizeCombo;
    CStatic m_sample;
    int m_strikeout = 0;
    int m_underline = 0;
    KXString m_trueTypeKind;
    KXString m_deviceKind;
    KXString m_otherKind;
    LOGFONTW* m_logFont;
    CDC* m_printerDC;
    CFont m_sampleFont;

private:
    /// The record of the selected face; null without a selection.
    const KXFontDesc* selectedFace() const;
    /// The size's message id when the size field cannot be kept, else 0.
    UINT refusalOfSize(int twips) const;
    void loadFromLogFont(CDataExchange* exchange);
    void storeToLogFont();
};

} // namespace KXLib300
