-- Migration: log a product update only when a column that the registers
-- Migration: receive has changed. Cost, secondary stock, maximum quantity and
-- Migration: the other bookkeeping columns are not sent, so a change of them
-- Migration: alone must not make every register fetch the product again.
-- Migration: The list below is the column list the product export sends. Keep
-- Migration: both in step when a column is added to it.
CREATE OR REPLACE FUNCTION grava_offline_produto()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_produto (codigo, deletado, quantidade, quantidadeanterior)
        VALUES (NEW.codproduto, false, NEW.quantidade, NULL);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        IF (NEW.codproduto, NEW.codgrupo, NEW.descricao, NEW.unidademedida, NEW.quantidade,
            NEW.preco, NEW.cst, NEW.cti, NEW.ncm, NEW.inativo, NEW.tipo, NEW.precorevenda,
            NEW.cstcofins, NEW.cstpis, NEW.csosn, NEW.aliquotaicms, NEW.origem,
            NEW.modalidadest, NEW.codigoanp, NEW.classe, NEW.codalternativoa,
            NEW.codalternativob, NEW.codalternativoc, NEW.aliquotadiferenciadapis,
            NEW.aliquotadiferenciadacofins, NEW.aliquotaporunidadepis,
            NEW.aliquotaporunidadecofisn, NEW.precorevista, NEW.precominimo,
            NEW.permitivendernegativo, NEW.descanp, NEW.percentualglpderivadopetroleo,
            NEW.percentualgasnatual, NEW.percentualgastnaturalimportado,
            NEW.valorpartilhaglp, NEW.unidademedidatrib, NEW.codcfop,
            NEW.registraritenscompostoindividualmente, NEW.reducaoicms,
            NEW.cclasstrib_nfce, NEW.cclasstrib_nfe)
           IS NOT DISTINCT FROM
           (OLD.codproduto, OLD.codgrupo, OLD.descricao, OLD.unidademedida, OLD.quantidade,
            OLD.preco, OLD.cst, OLD.cti, OLD.ncm, OLD.inativo, OLD.tipo, OLD.precorevenda,
            OLD.cstcofins, OLD.cstpis, OLD.csosn, OLD.aliquotaicms, OLD.origem,
            OLD.modalidadest, OLD.codigoanp, OLD.classe, OLD.codalternativoa,
            OLD.codalternativob, OLD.codalternativoc, OLD.aliquotadiferenciadapis,
            OLD.aliquotadiferenciadacofins, OLD.aliquotaporunidadepis,
            OLD.aliquotaporunidadecofisn, OLD.precorevista, OLD.precominimo,
            OLD.permitivendernegativo, OLD.descanp, OLD.percentualglpderivadopetroleo,
            OLD.percentualgasnatual, OLD.percentualgastnaturalimportado,
            OLD.valorpartilhaglp, OLD.unidademedidatrib, OLD.codcfop,
            OLD.registraritenscompostoindividualmente, OLD.reducaoicms,
            OLD.cclasstrib_nfce, OLD.cclasstrib_nfe) THEN
            RETURN NEW;
        END IF;
        INSERT INTO offline_produto (codigo, deletado, quantidade, quantidadeanterior)
        VALUES (OLD.codproduto, false, NEW.quantidade, OLD.quantidade);
        IF NEW.codproduto IS DISTINCT FROM OLD.codproduto THEN
            INSERT INTO offline_produto (codigo, deletado, quantidade, quantidadeanterior)
            VALUES (NEW.codproduto, false, NEW.quantidade, OLD.quantidade);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_produto (codigo, deletado, quantidade, quantidadeanterior)
        VALUES (OLD.codproduto, true, NULL, OLD.quantidade);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;
