list(APPEND SHELL_SOURCES
    settings_screen/settings_dialog.cpp
    settings_screen/settings_dialog.h
    settings_screen/settings_screens.cpp
    settings_screen/settings_screens.h
    settings_screen/support_contacts.h)
