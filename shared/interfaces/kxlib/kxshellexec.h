// Opening a link's target, a web or mail address, a document or a program, the way the shell would.
#pragma once

#include <kxlib/kxobject.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// One target, cleaned up on construction: blanks trimmed, a doubled "mailto:" made single, a leading "file:///"
/// removed. A target is safe when it begins, with this case, with "http:", "mailto:", "ftp:" or "www." and holds no
/// backslash; every other target counts as local, and may start a program or open a file.
///
/// Before a local target is opened the user is asked (KXHyperlinkApprovalDialog). A module that runs silently asks
/// nothing and opens any target, local ones too: a silent host must pass only targets it trusts.
class KXLIB_API KXShellExecute : public KXObject
{
    DECLARE_DYNAMIC(KXShellExecute)

    explicit KXShellExecute(KXString target);
    ~KXShellExecute() override;

    const KXString& GetExecuteString() const { return m_executeString; }
    KXBool isSafeToExecute() const;

    /// Asks when the target is local, the module is not silent and `confirmed` is 0; the third answer sets
    /// `confirmed`, so that a caller that keeps it is not asked again. Then the shell opens the target ("www."
    /// addresses as http addresses), with `parameters`. A local target that the shell refuses is started as a command
    /// line; a safe one never is. 0 when it was opened, and also when the user declined; KXRProgrammingError when
    /// neither way opened it, which is not recorded in the error chain.
    KXReturn execute(short& confirmed, const wchar_t* parameters = nullptr, int showCommand = SW_SHOWNORMAL);

    /// Tells the user, in the application's message box, why the shell refused the target the last time; nothing
    /// before the shell was first asked.
    void showErrorMessage();

private:
    KXBool isLocalFile() const;
    KXBool doShellExecute(const wchar_t* parameters, int showCommand);
    KXBool doCreateProcess();

    KXString m_executeString;
    /// The shell's result of the last attempt; 32 and below are its error codes.
    INT_PTR m_lastShellExecuteResult = 0;
    bool m_shellAsked = false;
};

} // namespace KXLib300
