// The format bar: a toolbar with a font-name and a font-size combo, and those combos, which other bars and dialogs
// derive from. Sizes are shown in points and handled in twips (20 to the point).
#pragma once

#include <kxlib/ids/fontdlg.h>
#include <kxlib/kxcombo.h>
#include <kxlib/kxdefs.h>
#include <kxlib/kxfontmanager.h>
#include <kxlib/kxstring.h>
#include <kxlib/kxtoolbr.h>

#include <vector>

namespace KXLib300 {

/// A combo box on a toolbar: it takes the shared control font, finds its text in its list, and clears its selection
/// when it is disabled. Used on the thread that owns its window.
class KXLIB_API KXToolbarCombo : public KXComboBox
{
public:
    KXToolbarCombo();
    ~KXToolbarCombo() override;

    /// The selected item's text, else the edit field's.
    void GetTheText(CString& text);
    /// Selects the first item that equals `text` (`exact`) or begins with it, without regard to case; when none
    /// does, clears the selection and puts the text into the edit field.
    void SetTheText(LPCWSTR text, BOOL exact);
    /// Limits the edit field, remembering `max` when the combo took it.
    BOOL LimitText(int max);
    /// Whether the focus is on the combo or its edit field.
    BOOL HasFocus();

    /// The height of the shared control font; set by the format bar's constructor, read by the font-name combo.
    static int nFontHeight;

protected:
    /// The keys that every bar's combo takes alike: Tab and Shift+Tab move the focus to the next or previous tab stop
    /// of `bar`, and Up or Down without Alt or Ctrl opens the closed list. TRUE when `key` was one of those and is
    /// done with; FALSE leaves it to the caller.
    BOOL handleBarKey(UINT key, CWnd& bar);

    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnEnable(BOOL enabled);
    DECLARE_MESSAGE_MAP()

    /// The limit last set through LimitText; -1 until then.
    int m_textLimit = -1;
};

class KXFormatBar;

/// The keys of a combo on the format bar, whose parent must be a KXFormatBar: Tab goes to the bar's next tab stop,
/// Enter and Escape give the focus back (Escape refreshes the combos first), Delete does nothing, and Up or Down opens
/// the list. What the user typed reaches the host through the bar's lost-focus operations.
class KXFormatbarCombo : public KXToolbarCombo
{
public:
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    /// The parent, when it is a format bar (a failed check and null otherwise).
    KXFormatBar* formatBar() const;
};

/// The font names of a device context, one item for each face, TrueType preferred over device fonts and those over
/// raster fonts. Each item owns a KXFontDesc of its face as its item data. The list is owner-drawn: a mark for
/// TrueType and device fonts, and, with the preview on, each name in its own face.
class KXLIB_API KXFaceNameToolbarCombo : public KXFormatbarCombo
{
public:
    KXFaceNameToolbarCombo();
    ~KXFaceNameToolbarCombo() override;

    /// Lists only fonts of fixed pitch from the next enumeration on.
    void allowFixedPitchOnly(short on) { m_fixedPitchOnly = on; }
    /// Kept for subclasses; the combo does not read it.
    void checkFaceNameOnly(short on) { m_faceNameOnly = on; }
    /// Collects one font that an enumeration reports; see the class comment for which record a face keeps.
    void AddFont(LPCWSTR face, BYTE pitchAndFamily, BYTE charSet, DWORD fontType);
    /// Selects the item of exactly this face; when there is none, the name goes into the edit field.
    void MatchFont(LPCWSTR face);
    /// Refills the list with the fonts of every character set of `dc`, keeping the text by prefix.
    void EnumFontFamiliesExW(CDC* dc);

    BOOL PreTranslateMessage(MSG* message) override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    void MeasureItem(MEASUREITEMSTRUCT* item) override;
    int CompareItem(COMPAREITEMSTRUCT* items) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PreSubclassWindow() override;

    // Added operations, in slot order.
    /// Deletes every item's record, then empties the list.
    virtual void ResetContent();
    virtual void enableFontPreview(short on);
    virtual short getFontPreview();
    /// Draws `text` in the item's own face at 12 points, or, when the device gives another face or character set,
    /// in the control font followed by a sample in the face.
    virtual void ShowFontPreview(CDC* dc, DRAWITEMSTRUCT* item, CRect rect, CString text);

protected:
    /// Sizes the list and the selection field; run on creation and on subclassing.
    void Initialize();
    /// "Abcdefghij" when the selected font has those glyphs, else up to 11 of the first 128 characters it has.
    KXString stringSampleForFont(CDC* dc);
    /// Whether the font that `dc` realised is of the ANSI character set and exactly the face `face`.
    int logicalFontRealized(CDC* dc, KXString face, KXString text);

    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    short m_preview = 1;
    short m_fixedPitchOnly = 0;
    short m_faceNameOnly = 0;
    /// The records of an enumeration until they are given to the items.
    std::vector<KXFontDesc*> m_collected;
    /// Two 16 × 16 marks: a device font at x 0, TrueType at x 16.
    CBitmap m_fontTypeBitmap;

private:
    void drawFontTypeMark(CDC& dc, const DRAWITEMSTRUCT& item, const KXFontDesc& font);
    CString itemText(UINT index, ULONG_PTR data) const;
    void dropCollected();
};

/// The sizes of a face in points: a raster face's own sizes, or the standard list for scalable fonts.
class KXLIB_API KXFontSizeToolbarCombo : public KXFormatbarCombo
{
public:
    KXFontSizeToolbarCombo();
    ~KXFontSizeToolbarCombo() override;

    /// "%d" of the size in whole points, rounded half up; empty for a negative size.
    static void TwipsToPointString(wchar_t* buffer, size_t size, int twips);
    /// The text as twips: -1 when it is empty, -2 when it is no number, 0 for a negative number.
    int GetTwipSize();
    /// Shows the size, unless the text already reads as it, and remembers it as the last size.
    void SetTwipSize(int twips);
    /// Adds the size of `pixels` on the device of the last EnumFontSizes in its place by size, unless it is listed.
    void InsertSize(int pixels);
    /// Refills the list with the sizes of `face` on `dc`, or the standard list without a face.
    void EnumFontSizes(CDC* dc, LPCWSTR face);
    int getTwipsLast() const { return m_twipsLast; }
    int getFontType() const { return m_fontType; }
    void setFontType(int type) { m_fontType = type; }

    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    /// The standard sizes, with 10.5 for a Japanese user.
    void addStandardSizes();
    /// One font of the enumerated face; FALSE ends the enumeration.
    bool addSizesOf(const TEXTMETRICW& metrics, DWORD type);

    /// Pixels per logical inch of the last enumeration's device.
    int m_verticalResolution = 0;
    int m_twipsLast = 0;
    int m_fontType = 0;
};

/// A toolbar whose items 0 and 2 carry a font-name and a font-size combo. A host derives from it, supplies the seven
/// pure operations, creates it with KXToolBar::Create, gives it at least three items, calls CreateCombo, and calls
/// OnPrinterChanged whenever the output device changes.
class KXLIB_API KXFormatBar : public KXToolBar
{
    DECLARE_DYNAMIC(KXFormatBar)

public:
    KXFormatBar();
    ~KXFormatBar() override;

    KXFaceNameToolbarCombo* getFaceNameCombo() { return &m_faceCombo; }
    KXFontSizeToolbarCombo* getFontSizeCombo() { return &m_sizeCombo; }

    // Added operations, in slot order.
    /// Makes both combos and places them; 0 when one cannot be made.
    virtual int CreateCombo();
    /// Puts each combo on its item, which becomes a separator as wide as the combo.
    virtual void PositionCombos();
    /// Shows the host's current format in the combos again (Escape in a combo).
    virtual void refreshCombos(CDC* dc) = 0;
    virtual void onSizeComboLostFocus() = 0;
    virtual void onFaceComboLostFocus() = 0;
    virtual void onSizeListDropDown() = 0;
    virtual void onListClosed() = 0;
    /// The context whose fonts are listed.
    virtual CDC* getFontDC() = 0;
    /// The window that takes the focus back from the combos.
    virtual CWnd* getFocusWindow() = 0;
    /// Refills the font names from getFontDC.
    virtual void OnPrinterChanged();
    /// The height of the font-name combo's window.
    virtual int getMinHeight();

protected:
    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    int m_averageCharWidth = 0;
    int m_fontHeight = 0;
    KXFaceNameToolbarCombo m_faceCombo;
    KXFontSizeToolbarCombo m_sizeCombo;
    /// For subclasses: set to 0 by the constructor and by CreateCombo, and read by neither.
    unsigned long m_hostValue = 0;
};

} // namespace KXLib300
