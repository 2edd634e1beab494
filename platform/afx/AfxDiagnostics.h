// The diagnostic macros of MFC-style code. The product is built without MFC's debug
// checks: ASSERT and TRACE vanish, VERIFY still evaluates its expression.
#pragma once

#ifndef ASSERT
#define ASSERT(f) ((void)0)
#endif
#ifndef VERIFY
#define VERIFY(f) ((void)(f))
#endif
#ifndef ASSERT_VALID
#define ASSERT_VALID(p) ((void)0)
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#endif
#ifndef TRACE0
#define TRACE0(sz) ((void)0)
#endif
#ifndef TRACE1
#define TRACE1(sz, p1) ((void)0)
#endif
#ifndef TRACE2
#define TRACE2(sz, p1, p2) ((void)0)
#endif
#ifndef TRACE3
#define TRACE3(sz, p1, p2, p3) ((void)0)
#endif
