# Portable sources of the layer (file names relative to this folder).
list(APPEND AFX_PORTABLE_SOURCES AfxResource.cpp CString.cpp CArray.cpp CList.cpp CMap.cpp)
