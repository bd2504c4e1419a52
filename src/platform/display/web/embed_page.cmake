# Writes OUT with the page's three files as C++ string literals (run by
# cmake -P at build time, so that an edit to the page rebuilds the module).
function(embed var file)
  file(READ ${file} text)
  # Raw string literals are limited in length by some compilers: split the
  # text into pieces that the compiler joins.
  string(LENGTH "${text}" len)
  set(out "constexpr char ${var}[] =\n")
  set(pos 0)
  while(pos LESS len)
    string(SUBSTRING "${text}" ${pos} 8000 piece)
    string(APPEND out "R\"velmora_page(${piece})velmora_page\"\n")
    math(EXPR pos "${pos} + 8000")
  endwhile()
  string(APPEND out ";\n")
  set(${var}_code "${out}" PARENT_SCOPE)
endfunction()
embed(kPageHtml ${PAGE_DIR}/index.html)
embed(kPageScript ${PAGE_DIR}/velmora.js)
embed(kPageStyle ${PAGE_DIR}/velmora.css)
file(WRITE ${OUT}.tmp "// Generated from page/ by embed_page.cmake.\n${kPageHtml_code}${kPageScript_code}${kPageStyle_code}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
