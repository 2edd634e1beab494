# Portable sources of the layer (file names relative to this folder): the strings,
# the collections and the geometry.
list(APPEND AFX_PORTABLE_SOURCES AfxResource.cpp CString.cpp Geometry.cpp CArray.cpp CList.cpp CMap.cpp)
