# Notice files: the texts posted to a notice thread and the check of a downloaded
# notice (portable), and the download worker that fetches one (Windows).
list(APPEND NET_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/NoticeFile.cpp)
list(APPEND NET_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/NoticeDownload.cpp)
