list(APPEND GLOBAL_SCREENS_SOURCES
    top_bar/app_bar_header.cpp top_bar/app_bar_header.h
    top_bar/global_header.cpp top_bar/global_header.h)
