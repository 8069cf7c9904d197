# Build-time defaults of the web settings: the entry server's host (with an
# optional port), the entry service's access key and the salt the game
# servers sign with. Release builds supply the real values; the settings
# store can override each at install time.
set(VELMORA_ENTRY_HOST "entry.velmora.invalid" CACHE STRING "Entry server host name, optionally with :port")
set(VELMORA_ENTRY_ACCESS_KEY "VelmoraEntryKey1" CACHE STRING "Entry service access key (16 characters)")
set(VELMORA_SIGNING_SALT "VelmoraSalt014" CACHE STRING "Request signing salt (14 characters)")

function(velmora_check_web_value name length)
  set(value "${${name}}")
  if(value STREQUAL "" OR value MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${name} must be a non-empty value without quotes or backslashes")
  endif()
  string(LENGTH "${value}" actual)
  if(length GREATER 0 AND NOT actual EQUAL length)
    message(FATAL_ERROR "${name} must be ${length} characters long, not ${actual}")
  endif()
endfunction()
velmora_check_web_value(VELMORA_ENTRY_HOST 0)
velmora_check_web_value(VELMORA_ENTRY_ACCESS_KEY 16)
velmora_check_web_value(VELMORA_SIGNING_SALT 14)

configure_file(${CMAKE_CURRENT_LIST_DIR}/WebDefaults.h.in ${CMAKE_BINARY_DIR}/generated/WebDefaults.h @ONLY)
