#!/bin/sh
# Seeds of the saved search nodes: forms the search tests store (leaves of each field family,
# nested operations, source restrictions, texts with % _ and quotes, unknown numbers).
set -eu
out=$1
printf '{"operation":0}' >"$out/empty"
printf '{"operation":0,"params":{"criteria":[{"field":14,"op":14,"first":"4"}]}}' >"$out/rating"
printf '{"operation":0,"params":{"criteria":[{"field":23,"op":9,"first":"ångst"}]}}' >"$out/city"
printf '{"operation":3,"left":{"operation":0,"params":{"criteria":[{"field":23,"op":3,"first":"ZÜRICH"},{"field":23,"op":7}]}}}' >"$out/city-none"
printf '{"operation":2,"left":{"operation":0,"params":{"criteria":[{"field":23,"op":6}]}},"right":{"operation":0,"params":{"criteria":[{"field":23,"op":1,"first":""}]}}}' >"$out/city-empty"
printf '{"operation":3,"left":{"operation":0,"params":{"criteria":[{"field":21,"op":3,"first":"ÖSTERREICH"},{"field":22,"op":7}]}}}' >"$out/country-none"
printf '{"operation":2,"left":{"operation":0,"params":{"criteria":[{"field":2,"op":9,"first":"eos"}]}},"right":{"operation":0,"params":{"criteria":[{"field":61,"op":6},{"field":24,"op":1,"first":""}]}}}' >"$out/camera-any"
printf '{"operation":0,"params":{"criteria":[{"field":3,"op":9,"first":"50%%"},{"field":5,"op":11,"first":"it'"'"'s_"}]}}' >"$out/text"
printf '{"operation":2,"left":{"operation":0,"params":{"criteria":[{"field":4,"op":9,"first":"NAL Kel"}]}},"right":{"operation":0,"params":{"criteria":[{"field":5,"op":12,"first":".JPG"}]}}}' >"$out/text-index"
printf '{"operation":0,"params":{"criteria":[{"field":39,"op":17,"first":{"date":"2019-01-01"},"second":{"date":"2020-12-31"}}]}}' >"$out/dates"
printf '{"operation":0,"params":{"criteria":[{"field":39,"op":25,"first":{"date":"1999-12-31"}},{"field":16,"op":18,"first":"3"}]}}' >"$out/date-ops"
printf '{"operation":0,"params":{"criteria":[{"field":12,"op":1,"texts":["Red","None"]},{"field":37,"op":1,"ints":[0,4]}]}}' >"$out/marks"
printf '{"operation":0,"params":{"criteria":[{"field":45,"op":1,"texts":["Places|Europe"],"ints":[1]}]}}' >"$out/keyword"
printf '{"operation":0,"params":{"criteria":[{"field":45,"op":1,"texts":["Places"],"ints":[1]},{"field":39,"op":17,"first":{"date":"2019-01-01"},"second":{"date":"2019-12-31"}},{"field":14,"op":14,"first":"1"}]}}' >"$out/keyword-year"
printf '{"operation":1,"left":{"operation":0,"params":{"criteria":[{"field":45,"op":1,"texts":["Places","Places|Europe"],"ints":[1]}]}},"right":{"operation":0,"params":{"criteria":[{"field":39,"op":17,"first":{"date":"2021-01-01"},"second":{"date":"2022-12-31"}}]}}}' >"$out/keyword-years"
printf '{"operation":0,"params":{"criteria":[{"field":42,"op":17,"first":"11/2","second":"2"},{"field":60,"op":1,"first":2}]}}' >"$out/numbers"
printf '{"operation":2,"left":{"operation":0,"params":{"criteria":[{"field":14,"op":1,"first":"5"}]}},"right":{"operation":0,"params":{"criteria":[{"field":12,"op":1,"texts":["Purple"]}]}}}' >"$out/any"
printf '{"operation":3,"left":{"operation":2,"left":{"operation":0,"params":{"criteria":[{"field":7,"op":1,"first":1}]}}}}' >"$out/none"
printf '{"operation":1,"params":{"catalog":true,"recursive":true,"parents":[{"v":2,"origin":1,"id":"1"}]},"left":{"operation":0,"enabled":false,"params":{"criteria":[{"field":99,"op":2}]}}}' >"$out/restrictions"
printf '{"operation":1,"context":{"version":1,"name":"photos","guid":"6f1c","showSubfolders":true,"key":{"v":2,"origin":1,"id":"1"}},"params":{"criteria":[{"field":14,"op":13,"first":"2"}]}}' >"$out/context"
