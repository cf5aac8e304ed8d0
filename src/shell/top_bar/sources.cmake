list(APPEND SHELL_SOURCES
    top_bar/app_bar_header.cpp top_bar/app_bar_header.h
    top_bar/global_header.cpp top_bar/global_header.h)
