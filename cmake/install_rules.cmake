# What `cmake --install` puts in place: the two programs, their manual pages and the documents.
#
# On Windows the tree is flat, as a ZIP unpacked into one folder is used: the programs beside
# the README, with the example in examples/. Elsewhere it is the usual prefix layout
# (bin/, share/man/man1/, share/doc/injgen/), as a Debian package needs it under /usr.

include(GNUInstallDirs)

# Directories that the install creates by itself are open to read for all, whatever the umask
# of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(injgen_install_programs .)
  set(injgen_install_documents .)
else()
  set(injgen_install_programs ${CMAKE_INSTALL_BINDIR})
  set(injgen_install_documents ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS injgen injplot RUNTIME DESTINATION ${injgen_install_programs})
install(FILES README.md DESTINATION ${injgen_install_documents})
set(injgen_example_designs examples/hollow-cone.toml examples/slot.toml examples/two-nozzles.toml)
install(FILES examples/params.txt DESTINATION ${injgen_install_documents}/examples)

# Windows has no manual-page reader: the ZIP carries the manual pages as plain text, rendered
# on the build machine, and the pictures that the README shows. It needs none of the Debian
# files that follow.
if(WIN32)
  find_program(INJGEN_GROFF groff REQUIRED)
  set(injgen_text_manuals)
  foreach(page IN ITEMS injgen injplot)
    set(text ${PROJECT_BINARY_DIR}/man/${page}-manual.txt)
    add_custom_command(OUTPUT ${text}
                       COMMAND ${CMAKE_COMMAND} -DGROFF=${INJGEN_GROFF} -DPAGE=${PROJECT_SOURCE_DIR}/man/${page}.1
                               -DOUTPUT=${text} -P ${PROJECT_SOURCE_DIR}/cmake/render_manual_text.cmake
                       DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}.1 ${PROJECT_SOURCE_DIR}/cmake/render_manual_text.cmake
                       COMMENT "Rendering the manual page of ${page} as text"
                       VERBATIM)
    list(APPEND injgen_text_manuals ${text})
  endforeach()
  add_custom_target(injgen_text_manuals ALL DEPENDS ${injgen_text_manuals})
  install(FILES ${injgen_text_manuals} DESTINATION ${injgen_install_documents})
  install(FILES docs/typical-run.svg docs/large-run-density.svg docs/hollow-cone.png docs/two-nozzles.png
          DESTINATION ${injgen_install_documents}/docs)
  # The example designs with the line ends Windows editors show; a design reads as well with
  # either.
  foreach(design IN LISTS injgen_example_designs)
    configure_file(${design} ${PROJECT_BINARY_DIR}/${design} @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${PROJECT_BINARY_DIR}/${design} DESTINATION ${injgen_install_documents}/examples)
  endforeach()
  # The licence under a name Windows opens, with the line ends its editors show.
  configure_file(LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION ${injgen_install_documents})
  return()
endif()

install(FILES ${injgen_example_designs} DESTINATION ${injgen_install_documents}/examples)

# Sets `result` to the file of the source tree `source` compressed as Debian's policy wants
# manual pages and changelogs (gzip -9n: best compression, no name or time stamp inside, so
# that two builds of one source give the same bytes), made in `build_folder` of the build
# tree; to `source` itself where no gzip is found.
find_program(INJGEN_GZIP gzip)
function(injgen_compressed_file result source build_folder)
  get_filename_component(name ${source} NAME)
  if(NOT INJGEN_GZIP)
    set(${result} ${source} PARENT_SCOPE)
    return()
  endif()
  set(copy ${PROJECT_BINARY_DIR}/${build_folder}/${name})
  # gzip replaces the copy with its compressed form.
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                     COMMAND ${INJGEN_GZIP} -9nf ${copy}
                     DEPENDS ${source}
                     COMMENT "Compressing ${name}"
                     VERBATIM)
  set(${result} ${copy}.gz PARENT_SCOPE)
endfunction()

injgen_compressed_file(injgen_page ${PROJECT_SOURCE_DIR}/man/injgen.1 man)
injgen_compressed_file(injplot_page ${PROJECT_SOURCE_DIR}/man/injplot.1 man)
# The changelog of a package built from its own sources, in Debian's format.
injgen_compressed_file(injgen_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog packaging)
add_custom_target(injgen_compressed_documents ALL DEPENDS ${injgen_page} ${injplot_page} ${injgen_changelog})

install(FILES ${injgen_page} ${injplot_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${injgen_changelog} DESTINATION ${injgen_install_documents})
# A stripped program loses the compiler's note in .comment too, as Debian's own packages do;
# strip alone keeps it.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program injgen injplot)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${injgen_install_programs}/\${program}\")
      endforeach()
    endif()")
endif()
# The copyright notice that Debian's tools look for beside the documents of every package.
install(FILES packaging/copyright DESTINATION ${injgen_install_documents})
