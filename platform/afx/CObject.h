// Root of the layer's class tree: run-time class information, kind tests and
// creation of an object from its run-time class.
//
// Header-only and free of windows.h, so that the portable core (the collections)
// can derive from CObject on every build.
#pragma once

#include "WinTypes.h"

#ifndef AFXAPI
#define AFXAPI
#endif

class CObject;

// Hides a pointer's origin from the optimiser, so that a member function's test of its
// own object against null (GetSafeHwnd on a null window pointer) is kept.
inline const void* AfxOpaquePointer(const void* p) {
  __asm__("" : "+r"(p));
  return p;
}

// One per class that declares itself dynamic: its name, its size, its base class and,
// for dynamically creatable classes, how to make a new object of it.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  // A new object of the class on the heap, or nullptr when the class cannot be created
  // by run-time class (no DECLARE_DYNCREATE) or the allocation fails.
  CObject* CreateObject() const;
  // TRUE when this class is pBaseClass or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
      if (p == pBaseClass) return TRUE;
    return FALSE;
  }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

class CObject {
public:
  virtual ~CObject() {}
  virtual CRuntimeClass* GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }
  BOOL IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
  }
  BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
  virtual void AssertValid() const {}

  static CRuntimeClass classCObject;

protected:
  CObject() {}

private:
  // Objects of the tree are not copied by accident; classes that want copies say so.
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

inline CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

inline CObject* CRuntimeClass::CreateObject() const {
  if (m_pfnCreateObject == nullptr) return nullptr;
  try {
    return m_pfnCreateObject();
  } catch (...) {
    return nullptr;
  }
}

// A downcast that yields nullptr when the object is not of the class.
#define DYNAMIC_DOWNCAST(class_name, object) \
  (AfxDynamicDownCast<class_name>(RUNTIME_CLASS(class_name), (object)))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

template <class T>
inline T* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject) {
  return (pObject != nullptr && pObject->IsKindOf(pClass)) ? static_cast<T*>(pObject) : nullptr;
}

// The declaring macros open a public section; what follows them in the class body
// should state its own access.
#define DECLARE_DYNAMIC(class_name) \
public: \
  static CRuntimeClass class##class_name; \
  virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name) \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
  CRuntimeClass class_name::class##class_name = { \
      #class_name, sizeof(class class_name), (wSchema), (pfnNew), RUNTIME_CLASS(base_class_name)}; \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
  CObject* class_name::CreateObject() { return new class_name; } \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
  CObject* class_name::CreateObject() { return new class_name; } \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (wSchema), class_name::CreateObject)
