# The standard controls: typing into and painting an edit box, retexting the
# tracking tooltip during a drag, and a thumb drag step on a scroll bar.
velmora_bench(bench_controls ${CMAKE_CURRENT_SOURCE_DIR}/controls.cpp velmora_display_headless
  velmora_user)
