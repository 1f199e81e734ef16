# Whether this machine has the zh_CN.UTF-8 locale (as locale -a lists it:
# zh_CN.utf8 or zh_CN.UTF-8), without which wine cannot run in code page 936.
function(vorn_has_chinese_locale result)
  execute_process(COMMAND locale -a OUTPUT_VARIABLE locales)
  string(TOLOWER "${locales}" locales)
  if(locales MATCHES "zh_cn\\.utf-?8")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
