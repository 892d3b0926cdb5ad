# Renders one Markdown page of docs/ as a standalone HTML page (run with cmake -P):
#   -DCMARK=<cmark-gfm> -DINPUT=<page.md> -DOUTPUT=<page.html>
# Links to other pages keep working once rendered: "x.md" and "x.md#part" become "x.html" and
# "x.html#part"; addresses with a scheme are left as they are.
execute_process(COMMAND ${CMARK} --extension table --extension autolink --extension strikethrough
                        --to html ${INPUT}
                OUTPUT_VARIABLE body RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmark-gfm could not render ${INPUT}")
endif()
string(REGEX REPLACE "href=\"([^\":#]*)\\.md([#\"])" "href=\"\\1.html\\2" body "${body}")

# Headings get the ids the pages' "#part" links use: the heading's text in lower case, without
# markup and punctuation, blanks made hyphens. Semicolons are set aside while the text is a
# CMake list.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" body "${body}")
string(REGEX MATCHALL "<h[1-6]>[^\n]*</h[1-6]>" headings "${body}")
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "^<h([1-6])>.*$" "\\1" level "${heading}")
  string(REGEX REPLACE "^<h[1-6]>(.*)</h[1-6]>$" "\\1" text "${heading}")
  string(REGEX REPLACE "<[^>]*>|&[a-z]+${semicolon}|&#[0-9]+${semicolon}" "" slug "${text}")
  string(TOLOWER "${slug}" slug)
  string(REGEX REPLACE "[^a-z0-9 _-]" "" slug "${slug}")
  string(REPLACE " " "-" slug "${slug}")
  string(REPLACE "${heading}" "<h${level} id=\"${slug}\">${text}</h${level}>" body "${body}")
endforeach()
string(REPLACE "${semicolon}" ";" body "${body}")

# The page's title is its first heading.
set(title "Letterkiln")
if(body MATCHES "<h1[^>]*>([^\n]*)</h1>")
  string(REGEX REPLACE "<[^>]*>" "" title "${CMAKE_MATCH_1}")
endif()

file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { font-family: sans-serif; line-height: 1.5; max-width: 52em; margin: 2em auto; padding: 0 1em; color: #222; }
img { max-width: 100%; }
code, pre { font-family: monospace; background: #f3f3f3; }
pre { padding: 0.6em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 0.2em 0.6em; text-align: left; vertical-align: top; }
</style>
</head>
<body>
${body}</body>
</html>
")
