// The view's settings as a property sheet: the paper's size on one page, its ruling on the other. The user may size
// the sheet, and it opens again where it was left.
#pragma once

#include "sketch_view.h"

#include <kxlib/editcontrols.h>
#include <kxlib/kxsizedlg.h>

/// The width and height of the paper, in centimetres.
class PaperPage : public KXLib300::KXResizePropPage
{
public:
    explicit PaperPage(Paper& paper);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;

private:
    Paper& m_paper;
    KXLib300::KXTwipEdit m_width;
    KXLib300::KXTwipEdit m_height;
};

/// Whether the paper is ruled, and the size of its squares.
class RulingPage : public KXLib300::KXResizePropPage
{
public:
    explicit RulingPage(Paper& paper);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;

private:
    Paper& m_paper;
    KXLib300::KXTwipEdit m_square;
};

class SettingsSheet : public KXLib300::KXResizePropSheet
{
public:
    SettingsSheet(const Paper& paper, CWnd* parent);

    /// What the pages hold; after OK, what the user confirmed.
    const Paper& paper() const { return m_paper; }

private:
    Paper m_paper;
    PaperPage m_paperPage;
    RulingPage m_rulingPage;
};
