// The sample game as its own program: the application object.
#include "SampleGame.h"

CSampleGameApp theApp;
