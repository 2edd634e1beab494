// The program: its one application object, whose start-up creates the main frame.
#include "client/GameApp.h"
#include "client/MainFrame.h"

CGameApp theApp(RUNTIME_CLASS(CMainFrame));
