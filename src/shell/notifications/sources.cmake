list(APPEND SHELL_SOURCES
    notifications/notification_dropdown_menu.cpp notifications/notification_dropdown_menu.h
    notifications/notification_list_model.cpp notifications/notification_list_model.h
    notifications/notification_menu_item.cpp notifications/notification_menu_item.h
    notifications/notification_menu_popup.cpp notifications/notification_menu_popup.h
    notifications/notification_row_delegate.cpp notifications/notification_row_delegate.h)
