# Notice files: the texts posted to a notice thread and the check of a downloaded
# notice (portable), and the download worker that fetches one (Windows).
list(APPEND NET_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/NoticeFile.cpp)
list(APPEND NET_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/NoticeDownload.cpp)
# The road of pushed server messages from a notice thread to a game's frame.
list(APPEND NET_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetMessageRelay.cpp)
