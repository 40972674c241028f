// Edit controls that refuse unwanted keystrokes: filtered text, integers, decimal numbers and lengths.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxstring.h>

#include <kxframe/controls.h>

namespace KXLib300 {

/// TRUE for Backspace, the digits, "-" when `allowNegative`, and any character that is not printable (so that the
/// clipboard shortcuts pass).
KXLIB_API short IsIntegerKey(UINT nChar, short allowNegative);
/// IsIntegerKey, and TRUE for the decimal point too: the locale's (see KXFloatEdit) or ".".
KXLIB_API short IsFloatKey(UINT nChar, short allowNegative, short useLocalisedDecimalPoint);

/// Refuses the characters of its filter when typed, and puts "_" in their places in pasted text.
class KXLIB_API KXFilteredEdit : public CEdit
{
public:
    KXFilteredEdit() = default;

    virtual void setFilter(const wchar_t* filter);

protected:
    virtual short isBadChar(wchar_t ch);
    /// Replaces every refused unit of `text` by "_".
    virtual void fixText(KXString& text);
    afx_msg virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    KXString m_filter;
};

/// Accepts digits and, when allowed, minus signs anywhere.
class KXLIB_API KXIntegerEdit : public CEdit
{
public:
    explicit KXIntegerEdit(short allowNegative = TRUE) : m_allowNegative(allowNegative) {}

    void setAllowNegative(short allow) { m_allowNegative = allow; }
    short getAllowNegative() const { return m_allowNegative; }

protected:
    afx_msg virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    short m_allowNegative;
};

/// An unsigned 32-bit value.
class KXLIB_API KXInt32uEdit : public KXIntegerEdit
{
public:
    KXInt32uEdit() : KXIntegerEdit(FALSE) {}

    void setInt32u(DWORD value);
    /// The value that the text begins with. 0 and FALSE for an empty text, for a value beyond 32 bits, for a negative
    /// one and for a null `pValue`.
    short getInt32u(DWORD* pValue);
};

/// A decimal number: one decimal point, a minus sign only at the start and, when restricted, at most a number of
/// decimals. The point is the locale's (that of GetLocaleID) or "."; the Nonlocalised operations speak ".".
class KXLIB_API KXFloatEdit : public CEdit
{
public:
    explicit KXFloatEdit(short allowNegative = TRUE, short useLocalisedDecimalPoint = TRUE)
        : m_allowNegative(allowNegative), m_useLocalisedDecimalPoint(useLocalisedDecimalPoint)
    {}

    void setAllowNegative(short allow) { m_allowNegative = allow; }
    short getAllowNegative() const { return m_allowNegative; }
    short getUseLocalisedDecimalPoint() const { return m_useLocalisedDecimalPoint; }
    void setRestrictDecimalsInput(short restrict, WORD decimals);

    /// Fixed notation with `decimals` decimals.
    void setFloat(double value, WORD decimals);
    /// The number that the text begins with; 0 and FALSE for an empty text and for a null `pValue`.
    short getFloat(double* pValue);
    void setNonlocalisedWindowText(KXString text);
    void getNonlocalisedWindowText(KXString& text);

protected:
    afx_msg virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    wchar_t decimalPoint() const;

    short m_allowNegative;
    short m_useLocalisedDecimalPoint;
    short m_restrictDecimals = 0;
    WORD m_decimals = 0;
};

/// The unit type of KXTwipEdit for inches; any other value means centimetres.
inline constexpr int kTwipEditInches = 2;
inline constexpr int kTwipEditCentimetres = 1;

/// A length shown in inches or centimetres and kept in twips. Centimetres until setUnitType says otherwise.
class KXLIB_API KXTwipEdit : public KXFloatEdit
{
public:
    KXTwipEdit() : KXFloatEdit(FALSE, TRUE) {}

    void setUnitType(int unitType) { m_unitType = unitType; }
    int getUnitType() const { return m_unitType; }
    void setTwip(long twips, WORD decimals);
    /// The text's length in twips, rounded. 0 and FALSE when there is no number, when it does not fit a long, and
    /// for a null `pValue`.
    short getTwip(long* pValue);

protected:
    int m_unitType = kTwipEditCentimetres;
};

/// A combo box whose edit part is a KXFloatEdit, with entries that use the same decimal point.
class KXLIB_API KXFloatCombo : public CComboBox
{
public:
    KXFloatCombo(short allowNegative, short useLocalisedDecimalPoint);

    /// Subclasses the edit part; the combo must have one.
    BOOL subclassEdit();
    void setNonlocalisedWindowText(KXString text) { m_edit.setNonlocalisedWindowText(text); }
    void getNonlocalisedWindowText(KXString& text) { m_edit.getNonlocalisedWindowText(text); }
    void getNonlocalisedLBText(int index, CString& text);
    int addNonlocalisedString(CString text);
    int insertNonlocalisedString(int index, CString text);

protected:
    KXFloatEdit m_edit;

private:
    CString localised(CString text) const;
};

} // namespace KXLib300
