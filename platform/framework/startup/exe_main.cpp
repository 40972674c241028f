// The entry point of an executable that has none of its own: it starts and runs its application object.
#include <kxframe/app.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t* commandLine, int show)
{
    try {
        CWinApp* app = AfxGetApp();
        if (!AfxWinInit(instance, commandLine, show) || !app)
            return -1;
        // Run ends with ExitInstance itself.
        return app->InitInstance() ? app->Run() : app->ExitInstance();
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        exception->ReportError(MB_ICONSTOP, AFX_IDP_INTERNAL_FAILURE);
        return -1;
    }
}
