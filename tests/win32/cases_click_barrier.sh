# End-to-end cases of the clicks' delivery under Wine: every click lands on
# its own point however fast they follow each other, and a run refuses to
# click where no program can receive it. Sourced by run-e2e.sh.
#
# Under Wine on Xvfb the hidden main window's client origin is (437, 187)
# (cases_unattended.sh says why).

# Twelve runs of a script with four clicks and no wait anywhere, each read by
# a click recorder started beforehand: every press and release at its own
# point. Each run shifts its points, so that a click left at the previous
# run's place shows too; consecutive points lie far apart on both axes.
case_zero_wait_clicks_each_land_on_their_own_point() {
  local run points expected recorder status i
  for run in $(seq 12); do
    # Client points; the screen is 1280 x 1024.
    points=(
      $((10 + run)) 20
      $((300 + run)) 400
      $((-400 + run)) -150
      $((500 + run)) -100
    )
    write_script 0 "" "" 0 "${points[0]}" "${points[1]}" 0 "${points[2]}" "${points[3]}" 0 "" 0 \
      "${points[4]}" "${points[5]}" 0 "${points[6]}" "${points[7]}"
    wine_run "$HELPERS/click_recorder.exe" "clicks-$run.log" 4 30000 &
    recorder=$!
    wait_for_file "clicks-$run.log" 30 || fail "run $run: the recorder did not start"
    status=0
    wine_run "$TUNZO" /O 2>"stderr-$run.txt" || status=$?
    expect_eq "$status" 0 "run $run: exit code ($(cat "stderr-$run.txt"))"
    wait $recorder || fail "run $run: the recorder did not get four clicks: $(cat "clicks-$run.log")"
    expected=ready
    for i in 0 2 4 6; do
      local x=$((CLIENT_ORIGIN_X + points[i])) y=$((CLIENT_ORIGIN_Y + points[i + 1]))
      expected+=$'\n'"down $x $y"$'\n'"up $x $y"
    done
    expect_eq "$(cat "clicks-$run.log")" "$expected" "run $run: clicks recorded"
  done
}
