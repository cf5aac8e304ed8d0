list(APPEND SHELL_SOURCES
    settings_screen/password_sheet.cpp
    settings_screen/password_sheet.h
    settings_screen/preferences_tab.cpp
    settings_screen/preferences_tab.h
    settings_screen/profile_card.cpp
    settings_screen/profile_card.h
    settings_screen/settings_dialog.cpp
    settings_screen/settings_dialog.h
    settings_screen/settings_look.cpp
    settings_screen/settings_look.h
    settings_screen/settings_screens.cpp
    settings_screen/settings_screens.h
    settings_screen/support_contacts.h
    settings_screen/support_tab.cpp
    settings_screen/support_tab.h)
