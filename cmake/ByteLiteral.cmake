# The one way a generated header spells bytes: as a C++ string literal that
# any compiler reads to the same bytes, whatever its execution character set.
# Printable ASCII stays as it is, everything else (and '"', '\', '?', so no
# escape or trigraph is ever formed) becomes \xNN.

# out: the bytes given as hex digits (file(READ ... HEX)) as a C++ string literal.
function(vorn_bytes_literal hex out)
  set(literal "")
  set(after_escape FALSE)
  string(LENGTH "${hex}" length)
  set(i 0)
  while(i LESS length)
    string(SUBSTRING "${hex}" ${i} 2 byte)
    math(EXPR code "0x${byte}")
    if(code GREATER_EQUAL 32 AND code LESS 127 AND NOT code EQUAL 34 AND NOT code EQUAL 92
       AND NOT code EQUAL 63)
      string(ASCII ${code} char)
      # A hex digit right after an escape would extend it: close the literal.
      if(after_escape AND char MATCHES "[0-9A-Fa-f]")
        string(APPEND literal "\" \"")
      endif()
      string(APPEND literal "${char}")
      set(after_escape FALSE)
    else()
      string(TOUPPER "${byte}" byte)
      string(APPEND literal "\\x${byte}")
      set(after_escape TRUE)
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  set(${out} "\"${literal}\"" PARENT_SCOPE)
endfunction()
