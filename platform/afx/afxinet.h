// The layer's internet classes.
#pragma once

#include <afx.h>

#include "Exceptions.h"
#include "InternetSession.h"
