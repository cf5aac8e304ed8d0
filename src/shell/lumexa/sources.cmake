list(APPEND SHELL_SOURCES
    lumexa/lumexa_drag_handle.cpp lumexa/lumexa_drag_handle.h
    lumexa/lumexa_message.cpp lumexa/lumexa_message.h
    lumexa/lumexa_panel.cpp lumexa/lumexa_panel.h
    lumexa/lumexa_reply_rule.cpp lumexa/lumexa_reply_rule.h
    lumexa/lumexa_service_indicators.cpp lumexa/lumexa_service_indicators.h
    lumexa/lumexa_typing_indicator.cpp lumexa/lumexa_typing_indicator.h)
